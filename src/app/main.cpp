/*
 * Builds the application in OnePerUser mode and exits with run()'s result.
 */
#include "ui/app/quillmark_app.h"

int main(int argc, char *argv[])
{
    quillmark::QuillmarkApp app(argc, argv, quillmark::QuillmarkApp::Instances::OnePerUser);
    return app.run();
}
