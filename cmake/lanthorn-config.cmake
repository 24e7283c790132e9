include(CMakeFindDependencyMacro)
find_dependency(XercesC)
find_dependency(ZLIB)

include(${CMAKE_CURRENT_LIST_DIR}/lanthorn-targets.cmake)
