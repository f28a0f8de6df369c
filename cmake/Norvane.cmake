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
find_program(FLTK_CONFIG fltk-config REQUIRED)
execute_process(COMMAND ${FLTK_CONFIG} --ldstaticflags
                OUTPUT_VARIABLE norvane_fltk_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE norvane_fltk_result)
if(NOT norvane_fltk_result EQUAL 0)
  message(FATAL_ERROR "fltk-config --ldstaticflags failed (${norvane_fltk_result})")
endif()
separate_arguments(norvane_fltk_flags UNIX_COMMAND "${norvane_fltk_flags}")
add_library(norvane_fltk INTERFACE)
target_link_libraries(norvane_fltk INTERFACE ${norvane_fltk_flags})
