# What an install holds besides the programs and their assets: the desktop
# entry, the AppStream metainfo, the icon at the sizes icon themes look for and
# the manual page, all under the GNU install folders
# (cmake --install BUILD --prefix DIR).

# A player's install carries no debug information.
function(simit_install_stripped target)
  if(CMAKE_STRIP)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")")
  endif()
endfunction()

set(SIMIT_ICON_SIZES 32 48 64 128 256 512 CACHE INTERNAL "the icon's installed sizes, in pixels")

function(simit_install_desktop_files)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/simit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/simit.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME com.pexagames.simit.metainfo.xml)

  # The icon: the web page's, scaled to each size.
  set(icons ${PROJECT_BINARY_DIR}/icons)
  set(icon_files)
  foreach(size ${SIMIT_ICON_SIZES})
    list(APPEND icon_files ${icons}/${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND desktop-icons ${PROJECT_SOURCE_DIR}/web/icons/icon-512.png ${icons} ${SIMIT_ICON_SIZES}
    DEPENDS desktop-icons ${PROJECT_SOURCE_DIR}/web/icons/icon-512.png
    COMMENT "Scaling the icon to ${SIMIT_ICON_SIZES} pixels" VERBATIM)
  add_custom_target(desktop-icon-sizes ALL DEPENDS ${icon_files})
  foreach(size ${SIMIT_ICON_SIZES})
    install(FILES ${icons}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME simit.png)
  endforeach()

  # The manual page, from the program's own --help and --help-settings.
  set(page ${PROJECT_BINARY_DIR}/simit.6)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DSIMIT=$<TARGET_FILE:simit> -DOUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS simit ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Writing the manual page simit.6" VERBATIM)
  add_custom_target(man-page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
