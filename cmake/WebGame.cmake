# The web's two builds of the game, from the same sources:
#   skillet       the page (skillet.html, .js, .wasm and the data package skillet.data holding the
#                 assets at /assets and the development credentials at /config), drawn on WebGL 2;
#                 the data folder /data lives in the browser's storage (platform/web/shell.html);
#   skillet_node  the same game for node on the real file system, for headless runs and tests.

# The page's assets: the repository's, with the UI font subset by scripts/subset-font.py.
file(GLOB_RECURSE skillet_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set(SKILLET_WEB_FONT "${PROJECT_SOURCE_DIR}/platform/web/fonts/VL-PGothic-Regular.ttf" CACHE FILEPATH
    "The UI font of the page (scripts/web.sh makes one of its own when the committed subset is out of date)")
set(skillet_web_font "${SKILLET_WEB_FONT}")
set(skillet_web_assets "${CMAKE_BINARY_DIR}/web-assets")
add_custom_command(OUTPUT "${skillet_web_assets}.stamp"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${skillet_web_assets}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/assets" "${skillet_web_assets}"
  COMMAND ${CMAKE_COMMAND} -E copy "${skillet_web_font}" "${skillet_web_assets}/Fonts/VL-PGothic-Regular.ttf"
  COMMAND ${CMAKE_COMMAND} -E touch "${skillet_web_assets}.stamp"
  DEPENDS ${skillet_asset_files} "${skillet_web_font}"
  COMMENT "Staging the web build's assets (the UI font subset)" VERBATIM)
add_custom_target(skillet_web_assets DEPENDS "${skillet_web_assets}.stamp")

skillet_game(skillet /assets /config/credentials.json)
add_dependencies(skillet skillet_web_assets)
set(skillet_web_shell "${PROJECT_SOURCE_DIR}/platform/web/shell.html")
target_link_options(skillet PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,addRunDependency,removeRunDependency
  # Debian's emscripten: SDL2 linked from outside the port needs these two, and the HTML minifier crashes.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library-functions.json
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${skillet_web_shell}"
  "SHELL:--preload-file ${skillet_web_assets}@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config/credentials.json@/config/credentials.json"
  "SHELL:--exclude-file *.LICENSE.txt")
set_target_properties(skillet PROPERTIES SUFFIX ".html" LINK_DEPENDS "${skillet_web_shell};${skillet_web_assets}.stamp")

skillet_game(skillet_node "${PROJECT_SOURCE_DIR}/assets" "${PROJECT_SOURCE_DIR}/config/credentials.json")
target_link_options(skillet_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)
