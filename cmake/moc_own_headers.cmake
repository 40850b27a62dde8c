# AUTOMOC runs moc through cmake/moc_own_headers.sh.in, which leaves out the include folders
# outside the project (the script says why).
get_target_property(KORVELL_QT_MOC Qt6::moc LOCATION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_own_headers.sh.in ${CMAKE_BINARY_DIR}/moc_own_headers @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Every configuration's location, the one Qt's files fill in when a later find_package reads
# them again (NONE) included.
get_target_property(moc_configurations Qt6::moc IMPORTED_CONFIGURATIONS)
foreach(configuration IN LISTS moc_configurations ITEMS NONE)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${configuration} ${CMAKE_BINARY_DIR}/moc_own_headers)
endforeach()
set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/moc_own_headers)

# A target's moc step does not wait for the libraries it links to be built, as CMake has it by default:
# nothing they generate is read by moc, and waiting chained the libraries' builds one after the
# other (the widgets library's moc waited 76 s for the core library).
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
