# Installs the toolkit for find_package(lanthorn). lanthorn::toolkit stands for all of its layers; the pipeline
# components and their stand-in host are not part of it.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

add_library(lanthorn_toolkit INTERFACE)
add_library(lanthorn::toolkit ALIAS lanthorn_toolkit)
target_link_libraries(lanthorn_toolkit INTERFACE lanthorn::collada lanthorn::image)

set(layers base fileio scene collada image)
foreach(name IN LISTS layers ITEMS toolkit)
    set_target_properties(lanthorn_${name} PROPERTIES EXPORT_NAME ${name})
    install(TARGETS lanthorn_${name} EXPORT lanthorn INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endforeach()
foreach(layer IN LISTS layers)
    install(DIRECTORY src/lanthorn/${layer} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lanthorn
            FILES_MATCHING PATTERN *.h)
endforeach()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lanthorn)
install(EXPORT lanthorn NAMESPACE lanthorn:: FILE lanthorn-targets.cmake DESTINATION ${package_dir})
write_basic_package_version_file(lanthorn-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/lanthorn-config.cmake ${PROJECT_BINARY_DIR}/lanthorn-config-version.cmake
        DESTINATION ${package_dir})
