# Writes the service worker with a digest of the build's files in its cache name, so that
# browsers fetch a new build once and keep it (packs.json holds a digest of each pack).
#   cmake -DSRC=sw.js -DDIR=build -P web_stamp.cmake
set(digests "")
foreach(file zorvatel.js zorvatel.wasm game.data game.data.js packs.json index.html page.js manifest.webmanifest icon.png icon_48.png icon_512.png icon_maskable_512.png)
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 stamp "${digests}")
string(SUBSTRING "${stamp}" 0 16 BUILD_STAMP)
configure_file("${SRC}" "${DIR}/sw.js" @ONLY)
