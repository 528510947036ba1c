# A MinGW build whose programs load Qt's DLLs links the MinGW runtime as DLLs
# too (one C++ runtime and one heap for the program and Qt). This finds those
# DLLs for the install, in PROTOWRIGHT_RUNTIME_DLLS, and in a cross build runs
# the programs under Wine with the folders of Qt's and the runtime's DLLs on
# its path, so that tests and build steps start without an install.
if(NOT (WIN32 AND MINGW AND PROTOWRIGHT_UI))
  return()
endif()

set(PROTOWRIGHT_RUNTIME_DLLS)
set(dll_dirs)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not find its runtime DLL ${dll}")
  endif()
  file(REAL_PATH "${path}" path)
  list(APPEND PROTOWRIGHT_RUNTIME_DLLS "${path}")
  get_filename_component(dir "${path}" DIRECTORY)
  list(APPEND dll_dirs "${dir}")
endforeach()

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT qt_core)
    get_target_property(qt_core Qt6::Core LOCATION)
  endif()
  get_filename_component(qt_bin "${qt_core}" DIRECTORY)
  set(wine_path)
  foreach(dir IN LISTS qt_bin dll_dirs)
    # Wine takes drive paths: its drive Z: is the root of the file system.
    list(APPEND wine_path "Z:${dir}")
  endforeach()
  list(REMOVE_DUPLICATES wine_path)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine)
  set(runner "${CMAKE_BINARY_DIR}/wine-run")
  file(WRITE "${runner}"
       "#!/bin/sh\n"
       "WINEPATH='${wine_path}'\${WINEPATH:+\";\$WINEPATH\"} exec '${wine}' \"$@\"\n")
  file(CHMOD "${runner}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${runner}")
endif()
