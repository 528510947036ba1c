# protowright_windows_manifest(TARGET) gives a Windows program the manifest in
# cmake/windows/: it declares the program long-path aware, so that Windows
# takes paths of 260 characters and more where the system allows them.
# Elsewhere it does nothing.
set(PROTOWRIGHT_MANIFEST "${CMAKE_CURRENT_LIST_DIR}/windows/protowright.manifest")

function(protowright_windows_manifest target)
  if(NOT WIN32)
    return()
  endif()
  if(MSVC)
    # The linker merges a listed manifest with the one it writes itself.
    target_sources(${target} PRIVATE "${PROTOWRIGHT_MANIFEST}")
  else()
    # MinGW's linker takes it as a resource.
    set(rc "${CMAKE_BINARY_DIR}/generated/protowright-manifest.rc")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/manifest.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
  endif()
endfunction()
