# Settings shared by the folders.

# The version of the product's own programs.
set(NORVANE_VERSION 16.0.0.0)

# How a loadable module or program marks the symbols it exports.
if(WIN32)
  set(NORVANE_EXPORT_MARK "__declspec(dllexport)")
else()
  set(NORVANE_EXPORT_MARK "__attribute__((visibility(\"default\")))")
endif()

# FLTK, linked statically as fltk-config gives it.
if(NOT WIN32)
  find_program(FLTK_CONFIG fltk-config REQUIRED)
  execute_process(COMMAND ${FLTK_CONFIG} --ldstaticflags
                  OUTPUT_VARIABLE norvane_fltk_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE norvane_fltk_result)
  if(NOT norvane_fltk_result EQUAL 0)
    message(FATAL_ERROR "fltk-config --ldstaticflags failed (${norvane_fltk_result})")
  endif()
  separate_arguments(norvane_fltk_flags UNIX_COMMAND "${norvane_fltk_flags}")
endif()

# A program with the property NORVANE_STATIC_X11 set carries the X client libraries in
# itself: it starts on a machine without them (a silent run on a server needs no
# desktop) and spends no start-up time loading them. Loadable modules link them shared.
if(NOT WIN32)
  add_library(norvane_x11_static INTERFACE)
  target_link_libraries(norvane_x11_static INTERFACE
    -Wl,-Bstatic Xcursor Xfixes Xinerama Xft fontconfig freetype png16 brotlidec brotlicommon expat Xrender
    Xext X11 xcb Xau Xdmcp z -Wl,-Bdynamic pthread m ${CMAKE_DL_LIBS})
  find_package(X11 REQUIRED)
  set(norvane_static_x11 "$<BOOL:$<TARGET_PROPERTY:NORVANE_STATIC_X11>>")
  set(norvane_fltk_archive ${norvane_fltk_flags})
  list(FILTER norvane_fltk_archive INCLUDE REGEX "libfltk[^/]*\\.a$")
  add_library(norvane_x11 INTERFACE)
  target_link_libraries(norvane_x11 INTERFACE "$<IF:${norvane_static_x11},norvane_x11_static,X11::X11>")
  add_library(norvane_fltk INTERFACE)
  target_link_libraries(norvane_fltk INTERFACE
    "$<IF:${norvane_static_x11},${norvane_fltk_archive};norvane_x11_static,${norvane_fltk_flags}>")
  # FLTK's image formats (the welcome picture), before FLTK itself.
  execute_process(COMMAND ${FLTK_CONFIG} --use-images --ldstaticflags
                  OUTPUT_VARIABLE norvane_fltk_images_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(norvane_fltk_images_flags UNIX_COMMAND "${norvane_fltk_images_flags}")
  list(FILTER norvane_fltk_images_flags INCLUDE REGEX "libfltk_images[^/]*\\.a$")
  # By its archive's path: a second -Bstatic group would be merged into the first.
  find_library(NORVANE_LIBJPEG_ARCHIVE NAMES libjpeg.a REQUIRED)
  add_library(norvane_fltk_images INTERFACE)
  target_link_libraries(norvane_fltk_images INTERFACE ${norvane_fltk_images_flags}
    "$<IF:${norvane_static_x11},${NORVANE_LIBJPEG_ARCHIVE},jpeg;png16>" norvane_fltk)
  # Fontconfig is among the static X client libraries.
  add_library(norvane_fontconfig INTERFACE)
  target_link_libraries(norvane_fontconfig INTERFACE "$<IF:${norvane_static_x11},norvane_x11_static,fontconfig>")
else()
  # The Windows FLTK is the one cross-built by scripts/windows-deps.sh, when it could be.
  find_program(FLTK_CONFIG fltk-config NO_CMAKE_FIND_ROOT_PATH)
  if(EXISTS "${FLTK_CONFIG}")
    execute_process(COMMAND sh ${FLTK_CONFIG} --use-images --ldstaticflags
                    OUTPUT_VARIABLE norvane_fltk_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(norvane_fltk_flags UNIX_COMMAND "${norvane_fltk_flags}")
    add_library(norvane_fltk INTERFACE)
    target_link_libraries(norvane_fltk INTERFACE ${norvane_fltk_flags})
    target_include_directories(norvane_fltk INTERFACE ${NORVANE_WIN_PREFIX}/include)
    add_library(norvane_fltk_images INTERFACE)
    target_link_libraries(norvane_fltk_images INTERFACE norvane_fltk)
  endif()
endif()
# Without FLTK (Windows, until it is built there) the programs are built without their
# windows: the installer runs silently only, as on a machine without a display.
if(TARGET norvane_fltk)
  set(NORVANE_WITH_FLTK ON)
else()
  set(NORVANE_WITH_FLTK OFF)
endif()

# libzip for the product and the tests that make archives, as a library that needs zlib, so
# that zlib follows it on every link line: the static Windows archive leaves zlib out of its
# pkg-config libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED libzip)
find_package(ZLIB REQUIRED)
add_library(norvane_libzip UNKNOWN IMPORTED GLOBAL)
set_target_properties(norvane_libzip PROPERTIES IMPORTED_LOCATION "${LIBZIP_LINK_LIBRARIES}"
                      INTERFACE_INCLUDE_DIRECTORIES "${LIBZIP_INCLUDE_DIRS}" INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
