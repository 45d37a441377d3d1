# Where an installation puts things (cmake --install, and the Debian package):
#   bin/                     vantor5, vantor5-tool, vantor5-devsim
#   lib/vantor5/             libvantor_model.so and the block-model plug-ins (*.vdl): private
#                            to the program, found relative to it (ModelLibrary::ComponentsFolder)
#   include/vantor5/         vantor_model.h, the model library's C interface
#   share/applications/      vantor5-project.desktop
#   share/mime/packages/     vantor5-project.xml (*.vt5 = application/x-vantor5-project)
#   share/icons/hicolor/     vantor5 as scalable SVG, 48 and 256 px PNG
#   share/man/man1/          vantor5-tool.1
#   share/doc/vantor5/       README.md and the example intersection
# The desktop entry and the MIME package are the ones "vantor5 /as" writes for one user.
include(GNUInstallDirs)
set(VANTOR_PRIVATE_LIBDIR lib/vantor5)

install(TARGETS vantor5 vantor5-tool vantor5-devsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantor_model LIBRARY DESTINATION ${VANTOR_PRIVATE_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/model_library/vantor_model.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor5)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor5-project.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor5-project.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/src/app/icons/vantor5.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantor5)
install(FILES ${PROJECT_SOURCE_DIR}/examples/crossroad.vt5 ${PROJECT_SOURCE_DIR}/examples/crossroad.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantor5/examples)
install(TARGETS vdl_sb12 vdl_sb24 vdl_sbu32 vdl_bd16 vdl_bvv8 LIBRARY DESTINATION ${VANTOR_PRIVATE_LIBDIR})
