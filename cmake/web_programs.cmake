# How the programs link for the web: the game as a page for the browser,
# the tools as node programs on the real file system.
set(web_dir ${CMAKE_SOURCE_DIR}/apps/web)
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(TARGET laundry-shop)
  set_target_properties(laundry-shop PROPERTIES SUFFIX .html)
  add_dependencies(laundry-shop laundry_assets)
  # Packaged files sit where the native game finds them: the assets under
  # /assets, the UI font at its system path. The sounds come in a package of
  # their own, fetched once the game has started; the build's own files in
  # the assets folder stay out.
  target_link_options(laundry-shop PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_laundry_inspect,_laundry_page_hidden -sEXPORTED_RUNTIME_METHODS=ccall,FS
    -lidbfs.js --pre-js ${web_dir}/storage.js --shell-file ${web_dir}/shell.html
    "SHELL:--preload-file ${LAUNDRY_ASSETS_OUT}@/assets"
    "SHELL:--exclude-file */assets/sounds" "SHELL:--exclude-file */CMakeFiles" "SHELL:--exclude-file *.cmake"
    "SHELL:--exclude-file *.py" "SHELL:--exclude-file *.js" "SHELL:--exclude-file *.wasm" "SHELL:--exclude-file */assets/icon.png"
    "SHELL:--preload-file ${web_font}@${web_font}")
  set_property(TARGET laundry-shop APPEND PROPERTY LINK_DEPENDS ${web_dir}/storage.js ${web_dir}/shell.html)

  # The page's icons and manifest; apps/web/package.mjs (run by
  # scripts/build-web.sh) then packs the sounds, writes the service worker's
  # list of files and the compressed copies.
  set(page_files)
  foreach(icon icon-192.png:192 icon-512.png:512 favicon.ico:48)
    string(REPLACE ":" ";" icon ${icon})
    list(GET icon 0 name)
    list(GET icon 1 size)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name} COMMAND make_icon ${CMAKE_BINARY_DIR}/${name} ${size}
      DEPENDS make_icon VERBATIM)
    list(APPEND page_files ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest
    DEPENDS ${web_dir}/manifest.webmanifest VERBATIM)
  list(APPEND page_files ${CMAKE_BINARY_DIR}/manifest.webmanifest)
  add_custom_target(laundry_page_files ALL DEPENDS ${page_files})
endif()
# Compiled at start without fetch(): emscripten 3.1's loader would fetch the
# .wasm by path through node's fetch, which wants a URL.
foreach(tool laundry-sim laundry-tables)
  if(TARGET ${tool})
    target_link_options(${tool} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      -sWASM_ASYNC_COMPILATION=0)
  endif()
endforeach()
