# How the programs link for the web: the game as a page for the browser,
# the tools as node programs on the real file system.
set(web_dir ${CMAKE_SOURCE_DIR}/apps/web)
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(TARGET laundry-shop)
  set_target_properties(laundry-shop PROPERTIES SUFFIX .html)
  add_dependencies(laundry-shop laundry_assets)
  # Packaged files sit where the native game finds them: the assets under
  # /assets, the UI font at its system path.
  target_link_options(laundry-shop PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_laundry_inspect -sEXPORTED_RUNTIME_METHODS=ccall,FS
    -lidbfs.js --pre-js ${web_dir}/storage.js --shell-file ${web_dir}/shell.html
    "SHELL:--preload-file ${LAUNDRY_ASSETS_OUT}@/assets"
    "SHELL:--preload-file ${web_font}@${web_font}")
  set_property(TARGET laundry-shop APPEND PROPERTY LINK_DEPENDS ${web_dir}/storage.js ${web_dir}/shell.html)
endif()
# Compiled at start without fetch(): emscripten 3.1's loader would fetch the
# .wasm by path through node's fetch, which wants a URL.
foreach(tool laundry-sim laundry-tables)
  if(TARGET ${tool})
    target_link_options(${tool} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      -sWASM_ASYNC_COMPILATION=0)
  endif()
endforeach()
