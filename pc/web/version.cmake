# SPDX-License-Identifier: MIT
# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -DOUT=sw.js -P version.cmake
# Writes the service worker with the site's version: a digest of the page's
# own files, so that a site built from other sources gets another cache.
set(digests "")
foreach(name index.html reader.js readfile.js readfile.wasm)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUT} @ONLY)
