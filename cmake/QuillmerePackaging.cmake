# Installation (cmake --install) and the Debian packages (cpack -G DEB) of the game and its server.
#
# Two components: "client" (package quillmere: the game, its assets, the launcher and the desktop's files) and
# "server" (package quillmere-server: the reference server, its load tool and a systemd unit left disabled).
# The installed client finds its assets at ../share/quillmere beside itself.

include(GNUInstallDirs)

# Programs go to bin/ by default; Debian's packages put games and their servers in /usr/games.
set(QUILLMERE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder of the installed programs, under the prefix")

set(QUILLMERE_APP_ID org.quillmere.Quillmere)
set(packaging ${QUILLMERE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

# --- programs
if(TARGET quillmere)
  install(TARGETS quillmere RUNTIME DESTINATION ${QUILLMERE_INSTALL_BINDIR} COMPONENT client)
  install(PROGRAMS ${QUILLMERE_SOURCE_DIR}/app/launcher/quillmere-play DESTINATION ${QUILLMERE_INSTALL_BINDIR}
          COMPONENT client)
endif()
if(TARGET quillmere-server)
  install(TARGETS quillmere-server RUNTIME DESTINATION ${QUILLMERE_INSTALL_BINDIR} COMPONENT server)
endif()
if(TARGET quillmere-server-load)
  install(TARGETS quillmere-server-load RUNTIME DESTINATION ${QUILLMERE_INSTALL_BINDIR} COMPONENT server)
endif()

# --- assets: what the client reads at run time, and nothing else of the folder (notes for developers stay)
install(DIRECTORY ${QUILLMERE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere COMPONENT client
        FILES_MATCHING PATTERN "*.svg" PATTERN "*.wav" PATTERN "*.csv")

# --- the desktop's files
# The entry names the launcher by its full path (the prefix given at configure time): not every desktop
# session has /usr/games on its PATH.
set(QUILLMERE_LAUNCHER ${CMAKE_INSTALL_PREFIX}/${QUILLMERE_INSTALL_BINDIR}/quillmere-play)
configure_file(${packaging}/${QUILLMERE_APP_ID}.desktop ${generated}/${QUILLMERE_APP_ID}.desktop @ONLY)
install(FILES ${generated}/${QUILLMERE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT client)
configure_file(${packaging}/${QUILLMERE_APP_ID}.metainfo.xml ${generated}/${QUILLMERE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT client)
install(FILES ${QUILLMERE_SOURCE_DIR}/assets/icons/quillmere.svg DESTINATION
        ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUILLMERE_APP_ID}.svg COMPONENT client)
if(TARGET quillmere_engine_sdl)
  add_executable(quillmere-rasterise-icon ${QUILLMERE_SOURCE_DIR}/app/tools/RasteriseIcon.cpp)
  quillmere_defaults(quillmere-rasterise-icon)
  target_link_libraries(quillmere-rasterise-icon PRIVATE quillmere_engine_sdl)
  set(icon_files)
  foreach(size 48 128 256)
    set(png ${generated}/icons/${size}/${QUILLMERE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}
      COMMAND quillmere-rasterise-icon ${QUILLMERE_SOURCE_DIR}/assets/icons/quillmere.svg ${size} ${png}
      DEPENDS quillmere-rasterise-icon ${QUILLMERE_SOURCE_DIR}/assets/icons/quillmere.svg
      COMMENT "Drawing the ${size}-pixel icon" VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT client)
    list(APPEND icon_files ${png})
  endforeach()
  add_custom_target(quillmere-icons ALL DEPENDS ${icon_files})
endif()

# --- manual pages, made from each program's own --help (games go in section 6)
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(manual_targets)
function(quillmere_manual program component summary)
  if(NOT HELP2MAN OR NOT GZIP)
    return()
  endif()
  set(page ${generated}/man/${program}.6)
  if(TARGET ${program})
    set(runnable $<TARGET_FILE:${program}>)
    set(depends ${program})
  else()
    set(runnable ${QUILLMERE_SOURCE_DIR}/app/launcher/${program})
    set(depends ${runnable})
  endif()
  # Run by its bare name from a folder of its own on PATH, so that the page shows "quillmere", not the path it
  # was built at; HOME is given as the word the reader has, so that no default names the builder's home.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/man/bin
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${runnable} ${generated}/man/bin/${program}
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${generated}/man/bin:$ENV{PATH}" "HOME=~" --unset=XDG_DATA_HOME
            ${HELP2MAN} --no-info --section=6 --name=${summary} --version-string=${PROJECT_VERSION}
            --no-discard-stderr --output=${page} ${program}
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${depends} VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT ${component})
  set(manual_targets ${manual_targets} ${page}.gz PARENT_SCOPE)
endfunction()
if(TARGET quillmere)
  quillmere_manual(quillmere client "the Quillmere game client")
  quillmere_manual(quillmere-play client "play Quillmere against a server of its own on this machine")
endif()
if(TARGET quillmere-server)
  quillmere_manual(quillmere-server server "the Quillmere reference game server")
endif()
if(TARGET quillmere-server-load)
  quillmere_manual(quillmere-server-load server "load and attack scenarios against a Quillmere server")
endif()
if(manual_targets)
  add_custom_target(quillmere-manuals ALL DEPENDS ${manual_targets})
endif()

# --- what Debian asks of every package: its copyright, its changelog
configure_file(${packaging}/changelog ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
  COMMAND ${GZIP} -9nkf ${generated}/changelog
  DEPENDS ${generated}/changelog VERBATIM)
add_custom_target(quillmere-changelog ALL DEPENDS ${generated}/changelog.gz)
foreach(component_package client:quillmere server:quillmere-server)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
endforeach()
# Debian still keeps the system's units under /lib.
set(QUILLMERE_SERVER_PROGRAM ${CMAKE_INSTALL_PREFIX}/${QUILLMERE_INSTALL_BINDIR}/quillmere-server)
configure_file(${packaging}/quillmere-server.service ${generated}/quillmere-server.service @ONLY)
install(FILES ${generated}/quillmere-server.service DESTINATION /lib/systemd/system COMPONENT server)

# --- the packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "The Quillmere developers <developers@quillmere.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME quillmere)
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME quillmere-server)
# The launcher starts the server; the fonts are read by name, so no library dependency brings them.
# The window opens SDL_ttf, SDL_mixer and FriBidi when it first needs them, and the HTTP client libcurl,
# where dpkg-shlibdeps cannot see them: they are named here, no older than the ones the build compiled
# against.
set(opened_later_depends "libsdl2-ttf-2.0-0 (>= ${WINDOW_LATER_SDL2_ttf_VERSION}), \
libsdl2-mixer-2.0-0 (>= ${WINDOW_LATER_SDL2_mixer_VERSION}), libfribidi0 (>= ${WINDOW_LATER_fribidi_VERSION}), \
libcurl4 (>= ${CURL_VERSION_STRING})")
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "quillmere-server (= ${PROJECT_VERSION}), fonts-noto-core, ${opened_later_depends}")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
  "two-player battles of dice and towers\nRoll two dice, walk your pawn round the board and fire at your opponent's\ntowers before they bring down yours. Collect boosters, spin the wheel of\nfortune, climb the progression road and the leaderboard, in English or Farsi.\n.\nThe quillmere-play launcher, which the desktop entry runs, plays against a\nreference server of its own on this machine.")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
  "reference game server for Quillmere\nThe rules of the game, a computer opponent, SQLite accounts and the HTTP\nendpoints the game asks (server list, geo-IP, pictures), for one machine or\na test network, with a load tool. A systemd unit that serves loopback from\n/var/lib/quillmere-server is included and not enabled.")
include(CPack)
