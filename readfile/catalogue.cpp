// The bundled package: a history of fractal geometry, 1872 to 1990.
#include "readfile/catalogue.h"

const char* const MainLabels[11] = {
    " ",
    "I)    A Short History of Roughness",
    "II)   Tales from the History of Fractals",
    "III)  Timeline, 1806 to 1990",
    "IV)   Picture Gallery",
    "V)    How Long Is the Coast of Britain?",
    "VI)   What Is a Fractal Dimension?",
    "VII)  Who Was Who",
    "VIII) Reference Library",
    "IX)   About This Program",
    "X)    Quit",
};

// "coastline.txt" and "dimension.txt" have long stems: DOS opens them as
// COASTLIN.TXT and DIMENSIO.TXT, the names the package ships.
const char* const MainFiles[11] = {
    nullptr,         "intro.txt",     nullptr,      "timeline.txt", nullptr,        "coastline.txt",
    "dimension.txt", "people.txt",    nullptr,      "readfile.doc", nullptr,
};

const char* const TalesLabels[11] = {
    " ",
    "I)     The Monster of 1872",
    "II)    Cantor's Dust",
    "III)   Curves That Fill the Plane",
    "IV)    The Snowflake",
    "V)     Sierpinski's Triangle and Carpet",
    "VI)    The Prize of 1918",
    "VII)   Hausdorff's Dimension",
    "VIII)  L\x82vy's Curve",
    "IX)    The First Pictures",
    "X)     Back",
};

const char* const TalesFiles[11] = {
    nullptr,      "monster.txt", "cantor.txt", "peano.txt",  "koch.txt",     "sierpins.txt",
    "prize.txt",  "hausdorf.txt", "levy.txt",  "firstpic.txt", nullptr,
};

const char* const RecordsLabels[12] = {
    " ",
    "I)    The Dossier: Longer Studies",
    "II)   Iteration Theory, part 1",
    "III)  Iteration Theory, part 2",
    "IV)   Questions and Answers",
    "V)    Iterated Function Systems, part 1",
    "VI)   Iterated Function Systems, part 2",
    "VII)  Iterated Function Systems, part 3",
    "VIII) Glossary",
    "IX)   Bibliography of the Sources, A to K",
    "X)    Bibliography of the Sources, L to Z",
    "XI)   Back",
};

// The works of reference close the menu: the glossary, then the
// bibliography, whose two parts stay next to each other.
const char* const RecordsFiles[12] = {
    nullptr,   nullptr,   "iter.pt1",     "iter.pt2",   "fractals.faq", "ifs.pt1",
    "ifs.pt2", "ifs.pt3", "glossary.txt", "biblio.pt1", "biblio.pt2",   nullptr,
};

// Each entry is a study of its own. Studies that share a stem share a theme:
// dynamics from Poincare to strange attractors, and chance in nature. The
// two studies of iteration in the plane come together, Julia's first.
const char* const DossierLabels[13] = {
    " ",
    "I)    Poincar\x82's Tangle and the Birth of Chaos",
    "II)   Klein's Groups and Their Limit Sets",
    "III)  Strange Attractors and Their Dimensions",
    "IV)   Julia and Fatou: the Iteration of Rational Functions, part 1",
    "V)    Julia and Fatou: the Iteration of Rational Functions, part 2",
    "VI)   Julia and Fatou: the Iteration of Rational Functions, part 3",
    "VII)  Mandelbrot, Douady and Hubbard: the Set and Its Pictures, part 1",
    "VIII) Mandelbrot, Douady and Hubbard: the Set and Its Pictures, part 2",
    "IX)   Mandelbrot, Douady and Hubbard: the Set and Its Pictures, part 3",
    "X)    Random Fractals in Physics",
    "XI)   Landscapes by Computer",
    "XII)  Back",
};

const char* const DossierFiles[13] = {
    nullptr,      "dynamics.pt1", "dynamics.pt2", "dynamics.pt3", "julia.pt1",  "julia.pt2", "julia.pt3",
    "mandel.pt1", "mandel.pt2",   "mandel.pt3",   "nature.pt1",   "nature.pt2", nullptr,
};

// In date order of what they show: 1872, 1879 (Cayley's question), 1891,
// 1915, 1918 (Julia's memoir), 1938, 1976, 1980, 1988.
const char* const ImagesLabels[11] = {
    " ",
    "I)     Weierstrass's Function",
    "II)    Newton's Method for z^3 = 1",
    "III)   Hilbert's Space-Filling Curve",
    "IV)    Sierpinski's Triangle",
    "V)     Douady's Rabbit, a Julia Set",
    "VI)    L\x82vy's C Curve",
    "VII)   H\x82non's Strange Attractor",
    "VIII)  The Mandelbrot Set",
    "IX)    Barnsley's Fern",
    "X)     Back",
};

const char* const PictureStem = "plate";
const char* const PictureExt = ".pic";
const int PictureNumbers[11] = {0, 1, 2, 4, 7, 8, 10, 5, 9, 6, 0};

const char* const SplashFile = "splash.gif";

// The intro page: Henri Poincare on the tangle of curves he met in the
// three-body problem, from the third volume of his treatise on celestial
// mechanics (1899, section 397), in the original French. One technical clause
// ("dont chacune correspond a une solution doublement asymptotique") is left
// out where the [...] stands. Code page 437 letters are written as escapes.
// dynamics.pt1 gives the passage in English.
const char* const IntroLines[13] = {
    "   \"Que l'on cherche \x85 se repr\x82senter la figure form\x82" "e",
    "par ces deux courbes et leurs intersections en nombre",
    "infini [...], ces intersections forment une sorte de",
    "treillis, de tissu, de r\x82seau \x85 mailles infiniment",
    "serr\x82" "es ; chacune des deux courbes ne doit jamais se",
    "recouper elle-m\x88me, mais elle doit se replier sur",
    "elle-m\x88me d'une mani\x8Are tr\x8As complexe pour venir recouper",
    "une infinit\x82 de fois toutes les mailles du r\x82seau.",
    "     On sera frapp\x82 de la complexit\x82 de cette figure,",
    "que je ne cherche m\x88me pas \x85 tracer.\"",
    "                   - Henri Poincar\x82, Les m\x82thodes",
    "                    nouvelles de la m\x82" "canique c\x82leste,",
    "                    tome III (Paris, 1899), p. 389",
};
