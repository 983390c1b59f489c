# The widget library as an SDK: `cmake --install` lays out, beside the program,
#   include/hexatint91/framework/<layer>/*.h, include/hexatint91/widgets/<unit>/*.h
#       the public headers, at their source-tree paths (private, Qt-holding ones stay out);
#   <libdir>/libhexatint91_<layer>.a, <libdir>/libhexatint91_<unit>.a
#       the framework's layers and the widgets, static;
#   <libdir>/cmake/Hexatint91/     the CMake package Hexatint91 (components Framework and
#       Widgets, targets Hexatint91::Framework and Hexatint91::Widgets, a version file);
#   <libdir>/pkgconfig/hexatint91-widgets.pc   the same flags for pkg-config.
# All of it is the install component Development (the Debian route packs it as
# hexatint91-dev). Qt is linked privately: a consumer's link line brings Qt's libraries,
# its compiler never sees a Qt header.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# A sanitized or fuzzing build links every library with its sanitizer settings: such
# libraries are for this tree's tests, not for other programs.
if(HEXATINT_SANITIZE OR HEXATINT_FUZZ)
  return()
endif()

set(HX_SDK_LAYERS core graphics services runtime streaming)
# Every widget folder (widgets/CMakeLists.txt keeps the list).
set(HX_SDK_WIDGETS)
if(TARGET widgets)
  get_target_property(HX_SDK_WIDGETS widgets HX_WIDGET_UNITS)
endif()
set(HX_SDK_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/hexatint91)
set(HX_SDK_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Hexatint91)

set(libraries)
foreach(layer ${HX_SDK_LAYERS})
  list(APPEND libraries fw_${layer})
  set_target_properties(fw_${layer} PROPERTIES OUTPUT_NAME hexatint91_${layer})
endforeach()
foreach(unit ${HX_SDK_WIDGETS})
  if(TARGET widget_${unit})
    list(APPEND libraries widget_${unit})
    set_target_properties(widget_${unit} PROPERTIES OUTPUT_NAME hexatint91_${unit})
  endif()
endforeach()

foreach(library ${libraries})
  get_target_property(headers ${library} HX_PUBLIC_HEADERS)
  foreach(header ${headers})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION ${HX_SDK_INCLUDEDIR}/${folder}
            COMPONENT Development)
  endforeach()
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${HX_SDK_INCLUDEDIR}>)
endforeach()

install(TARGETS ${libraries} framework widgets EXPORT Hexatint91Targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
# `cmake --install --strip` (and the Debian route, CPACK_STRIP_FILES) strips the executables;
# the static libraries lose their debugging sections the way Debian's packaging strips
# them, keeping the symbols a program links against.
foreach(library ${libraries})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  " COMPONENT Development)
endforeach()
install(EXPORT Hexatint91Targets NAMESPACE Hexatint91:: DESTINATION ${HX_SDK_CMAKEDIR}
        COMPONENT Development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/Hexatint91Config.cmake.in
                              ${CMAKE_BINARY_DIR}/sdk/Hexatint91Config.cmake
                              INSTALL_DESTINATION ${HX_SDK_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/sdk/Hexatint91ConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/sdk/Hexatint91Config.cmake
              ${CMAKE_BINARY_DIR}/sdk/Hexatint91ConfigVersion.cmake
        DESTINATION ${HX_SDK_CMAKEDIR} COMPONENT Development)

# pkg-config: the widgets before the framework's layers, top layer first, so that a
# one-pass linker finds every symbol. The prefix is known only when installing
# (`cmake --install --prefix`), so the file is written then.
set(HX_SDK_LIBS)
foreach(unit ${HX_SDK_WIDGETS})
  if(TARGET widget_${unit})
    string(APPEND HX_SDK_LIBS " -lhexatint91_${unit}")
  endif()
endforeach()
foreach(layer streaming runtime services graphics core)
  string(APPEND HX_SDK_LIBS " -lhexatint91_${layer}")
endforeach()
if(HX_XCB_INCLUDE_DIR AND HX_XCB_LIBRARY)
  string(APPEND HX_SDK_LIBS " -lxcb")
endif()
foreach(lib ${CMAKE_DL_LIBS})
  string(APPEND HX_SDK_LIBS " -l${lib}")
endforeach()
string(APPEND HX_SDK_LIBS " -pthread")
set(HX_PREFIX @HX_PREFIX@) # filled in when installing
configure_file(${CMAKE_SOURCE_DIR}/cmake/hexatint91-widgets.pc.in ${CMAKE_BINARY_DIR}/sdk/hexatint91-widgets.pc.in
               @ONLY)
install(CODE "
  file(READ \"${CMAKE_BINARY_DIR}/sdk/hexatint91-widgets.pc.in\" pc)
  string(REPLACE \"@HX_PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/sdk/pkgconfig/hexatint91-widgets.pc\" \"\${pc}\")
" COMPONENT Development)
install(FILES ${CMAKE_BINARY_DIR}/sdk/pkgconfig/hexatint91-widgets.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# The development package's own documents, as the program's package has them.
if(EXISTS ${CMAKE_SOURCE_DIR}/data/copyright AND TARGET documents)
  install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/data/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hexatint91-dev COMPONENT Development)
endif()
