#include <cstdio>

int main() {
    std::puts("Torvik: the cabinet is not built yet.");
    return 0;
}
