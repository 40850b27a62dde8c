# AUTOMOC runs moc through cmake/moc_own_headers.sh.in, which leaves out the include folders
# outside the project (the script says why). A shell script: on hosts without one, moc as it is.
if(CMAKE_HOST_UNIX)
    get_target_property(KORVELL_QT_MOC Qt6::moc LOCATION)
    set(moc_own_headers ${CMAKE_BINARY_DIR}/moc_own_headers)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_own_headers.sh.in ${moc_own_headers} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    # Every configuration's location, NONE included: Qt's files copy that one into the others
    # when a later find_package reads them again.
    get_target_property(moc_configurations Qt6::moc IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS moc_configurations ITEMS NONE)
        set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${configuration} ${moc_own_headers})
    endforeach()
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${moc_own_headers})
endif()

# A target's moc step does not wait for the libraries it links to be built (CMake makes it wait
# by default): nothing they generate is read by moc, and the waits chained the libraries' builds
# one after the other (the widgets library's moc waited 76 s for the core library).
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
