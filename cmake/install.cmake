# cmake --install: libraries, public headers, programs, the drive folder, a
# CMake package (find_package(hgl) -> hgl::hgl, hgl::hgl2, hgl::pc), the
# pkg-config files, and the licence and font notices in share/doc/hgl.
#
# A program built against the install finds the installed drive by
# default: the package hands its location to the program's compile
# (HGL_DEFAULT_DRIVE, read by hgl/pc.h), worked out from where the package
# itself lies, so an installed tree can be moved as a whole.
include(CMakePackageConfigHelpers)

set(HGL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/hgl)
set(HGL_INSTALL_DRIVEDIR ${CMAKE_INSTALL_DATADIR}/hgl/drive)

install(TARGETS hgl hgl2 pc EXPORT hglTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/hgl/hgl.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hgl)
install(FILES ${CMAKE_SOURCE_DIR}/hgl/video/platform.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hgl/video)
# The compile-time Korean literal ("한글"_johab) and the tables it reads.
install(FILES
          ${CMAKE_SOURCE_DIR}/hgl/glyph/literal.h
          ${CMAKE_SOURCE_DIR}/hgl/glyph/utf8.h
          ${CMAKE_SOURCE_DIR}/hgl/glyph/compose.h
          ${CMAKE_SOURCE_DIR}/hgl/glyph/johab.h
          ${CMAKE_SOURCE_DIR}/hgl/glyph/johab_table.inc
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hgl/glyph)
# The virtual PC's embedding header goes with the library's, as hgl/pc.h.
install(FILES ${CMAKE_SOURCE_DIR}/pc/pc.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hgl)
install(DIRECTORY ${HGL_DRIVE_DIR}/ DESTINATION ${HGL_INSTALL_DRIVEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size 16 24)
  install(FILES ${HGL_DRIVE_DIR}/font${size}/COPYING.TXT
          DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME FONTS${size}.TXT)
endforeach()
install(EXPORT hglTargets NAMESPACE hgl:: DESTINATION ${HGL_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/hglConfig.cmake.in
  ${CMAKE_BINARY_DIR}/hglConfig.cmake INSTALL_DESTINATION ${HGL_INSTALL_CMAKEDIR}
  PATH_VARS HGL_INSTALL_DRIVEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/hglConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/hglConfig.cmake ${CMAKE_BINARY_DIR}/hglConfigVersion.cmake
        DESTINATION ${HGL_INSTALL_CMAKEDIR})

# pkg-config: hgl and hgl2 each pull in the virtual PC, so that
#   c++ -std=c++20 app.cpp $(pkg-config --cflags --libs hgl)
# links a whole program.
set(HGL_PC_REQUIRES "libpng")
if(HGL_WINDOW)
  set(HGL_PC_REQUIRES "libpng sdl2")
endif()
foreach(lib hgl hgl2)
  if(lib STREQUAL hgl)
    set(HGL_PC_EDITION 1)
  else()
    set(HGL_PC_EDITION 2)
  endif()
  set(HGL_PC_LIB ${lib})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/hgl.pc.in ${CMAKE_BINARY_DIR}/${lib}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
