// quillmere: the game client (window, or --headless for bots and tests).

#include "app/client/ClientApp.h"
#include "app/client/ClientOptions.h"

#include <iostream>

int main(int argc, char** argv) {
    auto parsed = Quillmere::App::ParseClientOptions(argc, argv);
    if (!parsed.Options) {
        (parsed.ExitCode == 0 ? std::cout : std::cerr) << parsed.Message << "\n";
        return parsed.ExitCode;
    }
    return Quillmere::App::ClientApp(std::move(*parsed.Options)).Run();
}
