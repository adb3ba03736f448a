# Dependencies of the WebAssembly build (emscripten), standing in for the
# Debian packages the native build finds: the same targets and variables, so
# src/ and apps/ build unchanged.
#
#  - SDL2: emscripten's own port (-sUSE_SDL=2). Offline, scripts/build-web.sh
#    points the port at an extracted snapshot through EMCC_LOCAL_PORTS.
#  - SDL2_mixer: compiled here against that port, WAV only (our sounds are
#    WAV); emscripten's own mixer port cannot be pointed at a local folder.
#  - zlib, Dear ImGui, Recast/Detour: compiled here from upstream sources,
#    fetched by their pinned upstream commits, or, with LAUNDRY_OFFLINE_SOURCES
#    set, from the snapshots in that folder (checked against their hashes).
#    Versions match Debian's packages, so native and web builds agree.
#  - nlohmann/json, fmt (header-only mode), protozero, stb: header libraries,
#    taken from the Debian packages' headers (never the rest of /usr/include).
include(FetchContent)

set(LAUNDRY_OFFLINE_SOURCES "" CACHE PATH "Folder with the upstream source snapshots (builds without network)")

# name, upstream git repository and tag, snapshot file, snapshot SHA-256
function(laundry_web_source name repo tag file sha256)
  if(LAUNDRY_OFFLINE_SOURCES)
    get_filename_component(dir "${LAUNDRY_OFFLINE_SOURCES}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
    if(NOT EXISTS "${dir}/${file}")
      message(FATAL_ERROR "LAUNDRY_OFFLINE_SOURCES: ${dir}/${file} is missing")
    endif()
    FetchContent_Declare(${name} URL "${dir}/${file}" URL_HASH SHA256=${sha256})
  else()
    FetchContent_Declare(${name} GIT_REPOSITORY ${repo} GIT_TAG ${tag} GIT_SHALLOW OFF)
  endif()
  FetchContent_GetProperties(${name})
  if(NOT ${name}_POPULATED)
    FetchContent_Populate(${name})
  endif()
  set(${name}_SOURCE_DIR "${${name}_SOURCE_DIR}" PARENT_SCOPE)
endfunction()

# Upstream by full commit (tags v1.2.11 and v1.86; Debian's recast snapshot).
laundry_web_source(zlib https://github.com/madler/zlib.git cacf7f1d4e3d44d871b605da3b647f07d718623f
  zlib-1.2.11.tar.gz 9917faf62bc29a578c79a05c07ca949cfda6e50a1c8a02db6ac30c5ea0aba7c0)
laundry_web_source(imgui https://github.com/ocornut/imgui.git 512c54bbc062c41c74f8a8bd8ff1fd6bebd1e6d0
  imgui-1.86.tar.gz f4cb47d9ffb19b1fcd1a193e5e6c1b0cb13f603498014e33713e3792c1f3c95b)
laundry_web_source(sdl_mixer https://github.com/libsdl-org/SDL_mixer.git release-2.6.2
  SDL_mixer-release-2.6.2.tar.gz 0bc51f7df2ff348a1217cf9ab6a757fce62bf85223b72499d09a3a4ab0009168)
laundry_web_source(recast https://github.com/recastnavigation/recastnavigation.git e75adf86f91eb3082220085e42dda62679f9a3ea
  recastnavigation-e75adf8.tar.gz b239d4ed9c735c1e6efa255641f36a2797723bf6fb0ea190e315a97df89dd3e1)

# Header libraries: one folder per package, linked to the Debian headers.
set(web_headers ${CMAKE_BINARY_DIR}/web_headers)
foreach(pkg nlohmann fmt protozero stb)
  if(NOT EXISTS /usr/include/${pkg})
    message(FATAL_ERROR "/usr/include/${pkg} is missing: run scripts/install_deps.sh")
  endif()
  file(MAKE_DIRECTORY ${web_headers}/${pkg})
  file(CREATE_LINK /usr/include/${pkg} ${web_headers}/${pkg}/${pkg} SYMBOLIC)
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "-sUSE_SDL=2" INTERFACE_LINK_OPTIONS "-sUSE_SDL=2")
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers}/nlohmann)
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers}/fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
set(PROTOZERO_INCLUDE ${web_headers}/protozero)
set(STB_INCLUDE ${web_headers}/stb/stb)

set(zlib_names adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_names PREPEND ${zlib_SOURCE_DIR}/)
list(TRANSFORM zlib_names APPEND .c)
add_library(web_zlib STATIC ${zlib_names})
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_SOURCE_DIR})
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

# The stb implementations the native build gets from libstb.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web_stb.c
  CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(web_imgui STATIC ${imgui_SOURCE_DIR}/imgui.cpp ${imgui_SOURCE_DIR}/imgui_draw.cpp
  ${imgui_SOURCE_DIR}/imgui_tables.cpp ${imgui_SOURCE_DIR}/imgui_widgets.cpp ${CMAKE_BINARY_DIR}/web_stb.c)
target_include_directories(web_imgui SYSTEM PUBLIC ${imgui_SOURCE_DIR} ${STB_INCLUDE})
target_compile_options(web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS web_imgui)

# The version of Debian's libsdl2-mixer-dev, so native and web mix alike.
set(mixer_names mixer.c music.c effect_position.c effect_stereoreverse.c effects_internal.c utils.c
  codecs/music_wav.c codecs/load_aiff.c codecs/load_voc.c codecs/mp3utils.c)
list(TRANSFORM mixer_names PREPEND ${sdl_mixer_SOURCE_DIR}/src/)
add_library(web_sdl_mixer STATIC ${mixer_names})
target_include_directories(web_sdl_mixer PRIVATE ${sdl_mixer_SOURCE_DIR}/include ${sdl_mixer_SOURCE_DIR}/src
  ${sdl_mixer_SOURCE_DIR}/src/codecs)
target_compile_definitions(web_sdl_mixer PRIVATE MUSIC_WAV)
target_compile_options(web_sdl_mixer PRIVATE -w)
target_link_libraries(web_sdl_mixer PUBLIC SDL2::SDL2)
# The game includes <SDL2/SDL_mixer.h>, as Debian installs it.
file(MAKE_DIRECTORY ${web_headers}/sdl_mixer)
file(CREATE_LINK ${sdl_mixer_SOURCE_DIR}/include ${web_headers}/sdl_mixer/SDL2 SYMBOLIC)
target_include_directories(web_sdl_mixer SYSTEM INTERFACE ${web_headers}/sdl_mixer)
add_library(PkgConfig::SDL2_MIXER ALIAS web_sdl_mixer)

foreach(part Recast Detour DetourCrowd)
  file(GLOB part_sources ${recast_SOURCE_DIR}/${part}/Source/*.cpp)
  add_library(web_${part} STATIC ${part_sources})
  target_include_directories(web_${part} SYSTEM PUBLIC ${recast_SOURCE_DIR}/${part}/Include)
  target_compile_options(web_${part} PRIVATE -w)
endforeach()
target_link_libraries(web_DetourCrowd PUBLIC web_Detour)
set(RECAST_LIB web_Recast)
set(DETOUR_LIB web_Detour)
set(DETOUR_CROWD_LIB web_DetourCrowd)
set(RECAST_INCLUDE ${recast_SOURCE_DIR}/Recast/Include ${recast_SOURCE_DIR}/Detour/Include ${recast_SOURCE_DIR}/DetourCrowd/Include)
