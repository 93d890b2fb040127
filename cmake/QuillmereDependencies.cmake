# Every dependency is a Debian package installed by scripts/bootstrap; nothing is downloaded here.
find_package(Threads REQUIRED)

if(QUILLMERE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QUILLMERE_BENCH)
  find_package(benchmark REQUIRED)
endif()

if(NOT QUILLMERE_ONLY_MESSAGES)
  find_package(PkgConfig REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(CURL REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(fmt REQUIRED)
  find_package(spdlog REQUIRED)
  find_package(CLI11 CONFIG REQUIRED)

  # Standalone Asio is header-only and ships no CMake package on Debian.
  add_library(quillmere_asio INTERFACE)
  target_compile_definitions(quillmere_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(quillmere_asio INTERFACE Threads::Threads OpenSSL::SSL OpenSSL::Crypto)

  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  # The window opens these when it first needs them (engine/sdl/SharedLibrary.h), so nothing links them:
  # only their headers are used. The client's package names them itself (QuillmerePackaging.cmake).
  pkg_check_modules(WINDOW_LATER REQUIRED sdl2 SDL2_ttf SDL2_mixer fribidi)
endif()
