// Zorvatel: a river flight arcade game.
#include "app/run_app.h"

int main(int argc, char** argv) { return zv::run_app(argc, argv, nullptr); }
