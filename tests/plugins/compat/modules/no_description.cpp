// A library with the module file name but no description.
extern "C" __attribute__((visibility("default"))) int not_a_module = 1;
