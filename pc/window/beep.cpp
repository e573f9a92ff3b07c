// SPDX-License-Identifier: MIT
#include "pc/window/beep.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "pc/bell.h"

namespace {

constexpr int kRate = 48000;

SDL_AudioDeviceID device;
bool tried;

bool open() {
    if (tried) return device != 0;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts to what the device takes
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// A square wave, as the speaker gives, with short ramps at both ends.
std::vector<int16_t> tone() {
    const int n = int(kRate * PC_BELL_SECONDS), ramp = int(kRate * PC_BELL_RAMP_SECONDS);
    std::vector<int16_t> samples(n);
    for (int k = 0; k < n; k++) {
        double gain = std::fmin(1.0, std::fmin(k, n - 1 - k) / double(ramp));
        double phase = std::fmod(k * PC_BELL_HZ / kRate, 1.0);
        samples[k] = int16_t((phase < 0.5 ? 1 : -1) * gain * PC_BELL_VOLUME * 32767);
    }
    return samples;
}

}  // namespace

void windowBeep() {
    if (!open()) return;
    // Bells rung while one still sounds merge into it, as on the speaker.
    if (SDL_GetQueuedAudioSize(device) > 0) return;
    static const std::vector<int16_t> samples = tone();
    SDL_QueueAudio(device, samples.data(), Uint32(samples.size() * sizeof samples[0]));
}

void windowBeepClose() {
    if (device) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = 0;
    tried = false;
}
