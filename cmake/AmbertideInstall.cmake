# SPDX-License-Identifier: MIT
# cmake --install (make install, make deb): the program, its desktop entry with
# the session file types, the icons, the AppStream metadata, the man page, the
# shell completions, the user guide and the licences.
include(GNUInstallDirs)
# An install never builds the whole tree (the tests, the benchmarks): only
# what make program built is installed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Where the project publishes its pages and the screenshot of the AppStream
# metadata (doc/screenshots/main-window.png at SCREENSHOTS/main-window.png).
set(AMBERTIDE_HOMEPAGE "https://corvella.example/ambertide" CACHE STRING "The project's home page")
set(AMBERTIDE_APPSTREAM_ID com.corvella.ambertide)

# The files made at build time, from the program itself where they describe it.
set(data_dir ${CMAKE_CURRENT_BINARY_DIR}/data)
configure_file(dist/ambertide.metainfo.xml.in ${data_dir}/${AMBERTIDE_APPSTREAM_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${data_dir}/ambertide.1.gz
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/ambertide.1 > ${data_dir}/ambertide.1.gz
  DEPENDS doc/ambertide.1 COMMENT "Compressing the man page")
# The completions come from the program's own list of parameters.
set(completion_env ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 HOME=${data_dir}/home
    XDG_CONFIG_HOME=${data_dir}/home XDG_DATA_HOME=${data_dir}/home)
foreach(shell bash zsh)
  add_custom_command(OUTPUT ${data_dir}/completions/ambertide.${shell}
    COMMAND ${completion_env} $<TARGET_FILE:ambertide> completions=${shell} > ${data_dir}/completions/ambertide.${shell}
    DEPENDS ambertide COMMENT "Making the ${shell} completion")
endforeach()
file(MAKE_DIRECTORY ${data_dir}/completions ${data_dir}/home)
add_custom_target(ambertide_data ALL DEPENDS ${data_dir}/ambertide.1.gz ${data_dir}/completions/ambertide.bash
  ${data_dir}/completions/ambertide.zsh)

install(TARGETS ambertide RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/ambertide.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/ambertide-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ambertide.xml)
install(FILES dist/ambertide.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES dist/icons/${size}x${size}/ambertide.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${data_dir}/${AMBERTIDE_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_dir}/ambertide.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${data_dir}/completions/ambertide.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME ambertide)
install(FILES doc/ambertide-guide.html dist/copyright THIRD-PARTY.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ambertide)
# zsh looks in vendor-completions for the system's packages (prefix /usr) and
# in site-functions for the rest; the prefix is known only when installing.
install(CODE "set(zsh_completion \"${data_dir}/completions/ambertide.zsh\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(zsh_folder "${CMAKE_INSTALL_PREFIX}/share/zsh/vendor-completions")
  else()
    set(zsh_folder "${CMAKE_INSTALL_PREFIX}/share/zsh/site-functions")
  endif()
  file(INSTALL "${zsh_completion}" DESTINATION "${zsh_folder}" RENAME _ambertide)
]])

# The desktop opens .jif and .jin files with the program at once: the MIME and
# desktop databases and the icon cache of the prefix are rebuilt when their
# tools are there. A staged install (DESTDIR, for a package) leaves that to
# the package's triggers.
set(DATADIR ${CMAKE_INSTALL_DATADIR})
string(CONFIGURE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    foreach(update IN ITEMS "update-mime-database;mime" "update-desktop-database;applications")
      list(GET update 0 tool)
      list(GET update 1 folder)
      find_program(path_of_${tool} ${tool})
      if(path_of_${tool})
        message(STATUS "Running ${tool} on ${CMAKE_INSTALL_PREFIX}/@DATADIR@/${folder}")
        execute_process(COMMAND ${path_of_${tool}} "${CMAKE_INSTALL_PREFIX}/@DATADIR@/${folder}")
      endif()
    endforeach()
  endif()
]] update_desktop_databases @ONLY)
install(CODE "${update_desktop_databases}")
