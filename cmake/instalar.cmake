# What `cmake --install` puts under a prefix, and the .deb CPack makes from the same rules:
#   bin/mossrover2                          the command: a script that starts the game in its data folder
#   libexec/mossrover2/mossrover2           the game itself, not meant to be started directly
#   share/mossrover2/recursos.dad           the resource archive, opened from the working folder
#   share/applications/mossrover2.desktop   the menu entry
#   share/icons/hicolor/<n>x<n>/apps/mossrover2.png
# Only these: tests, tools, benchmarks and the static libraries stay in the build.
include(GNUInstallDirs)

set(MOSSROVER2_INSTALAR_BINARIO ${CMAKE_INSTALL_LIBEXECDIR}/mossrover2)
set(MOSSROVER2_INSTALAR_DADOS ${CMAKE_INSTALL_DATADIR}/mossrover2)

# The launcher knows its folders relative to its own, never the prefix, which `--prefix`, DESTDIR and
# CPack all change after configuring.
file(RELATIVE_PATH MOSSROVER2_DADOS_RELATIVO /prefixo/${CMAKE_INSTALL_BINDIR} /prefixo/${MOSSROVER2_INSTALAR_DADOS})
file(RELATIVE_PATH MOSSROVER2_BINARIO_RELATIVO /prefixo/${CMAKE_INSTALL_BINDIR}
     /prefixo/${MOSSROVER2_INSTALAR_BINARIO})
configure_file(${CMAKE_SOURCE_DIR}/instalacao/mossrover2.in ${CMAKE_BINARY_DIR}/instalacao/mossrover2 @ONLY)

# The icon is the character's first frame (75 x 100) from the generated sheet, centred on a transparent
# square; 48 is the size every desktop looks for, the others keep it sharp in launchers and docks.
find_program(MOSSROVER2_CONVERT convert)
if(NOT MOSSROVER2_CONVERT)
  message(FATAL_ERROR "convert not found: install imagemagick (listed in scripts/pacotes.txt)")
endif()
set(MOSSROVER2_ICONE_TAMANHOS 48 128 256)
set(folha ${CMAKE_BINARY_DIR}/recursos/personagem.png)
set(icones)
foreach(tamanho IN LISTS MOSSROVER2_ICONE_TAMANHOS)
  set(icone ${CMAKE_BINARY_DIR}/icones/${tamanho}x${tamanho}/mossrover2.png)
  add_custom_command(
    OUTPUT ${icone}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icones/${tamanho}x${tamanho}
    COMMAND ${MOSSROVER2_CONVERT} ${folha} -crop 75x100+0+0 +repage -background none -gravity center
            -extent 100x100 -resize ${tamanho}x${tamanho} -strip ${icone}
    DEPENDS ${folha}
    COMMENT "Making the ${tamanho} px icon from the character's sheet"
    VERBATIM)
  list(APPEND icones ${icone})
  install(FILES ${icone} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${tamanho}x${tamanho}/apps)
endforeach()
add_custom_target(icones ALL DEPENDS ${icones})
add_dependencies(icones recursos)

install(TARGETS mossrover2 RUNTIME DESTINATION ${MOSSROVER2_INSTALAR_BINARIO})
install(PROGRAMS ${CMAKE_BINARY_DIR}/instalacao/mossrover2 DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/recursos.dad DESTINATION ${MOSSROVER2_INSTALAR_DADOS})
install(FILES ${CMAKE_SOURCE_DIR}/instalacao/mossrover2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# `cpack -G DEB` in the build folder: a package installed under /usr by the rules above.
set(MOSSROVER2_MANTENEDOR "Moss Rover 2 maintainers <maintainers@users.noreply.c-seed-e9311fa6.example>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mossrover2)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Moss Rover 2 maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-dimensional platform game: steer a small rover through a level")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small rover walks, jumps, grows and shrinks on a fixed cycle through one level,\n"
    "bouncing on trampolines, crossing drawbridges and being blown by fans, to one of\n"
    "the level's two ends.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The release binary, without the build's debugging information, which would make up most of the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MOSSROVER2_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
