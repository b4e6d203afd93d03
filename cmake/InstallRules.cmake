# Where `cmake --install` puts the product: the programs in bin/, the desktop entry and the icon
# under share/ (packaging/). Each program's folder installs its executable with
# quillan_install_program(), so every program of the product lands the same way.
include(GNUInstallDirs)

function(quillan_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
