// Placeholder entry point until the engine backends land.
#include <cstdio>

int main() {
    std::puts("Grubbly: engine under construction");
    return 0;
}
