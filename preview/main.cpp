#include "platform/QuickLook.hpp"

int main(int argc, char** argv) { return NSExtensionMain(argc, argv); }
