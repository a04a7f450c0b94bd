/*
 * Builds the application object and exits with its run() result.
 */
#include "ui/app/quillmark_app.h"

int main(int argc, char *argv[])
{
    quillmark::QuillmarkApp app(argc, argv);
    return app.run();
}
