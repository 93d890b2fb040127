#pragma once
// Starts the three advert networks once the server has told the order in which they are to be used.

#include "messages/ConnectionMessages.h"

#include <vector>

namespace Quillmere::Services {

class AdNetworksInit {
public:
    AdNetworksInit() = delete;

    // The server's preference order; set at authentication, read when the advert manager starts.
    static inline std::vector<Models::AdNetwork> AdNetworksInOrder;

    // Stores the order and initialises every network (whatever the order holds) through the process's
    // platform clients. The networks are initialised once per process; a later call only stores the order.
    static void Initialize(const std::vector<Models::AdNetwork>& adNetworksInOrder);
    static bool NetworksInitialized() { return networksInitialized; }
    // For tests that start a fresh process.
    static void ResetForTests();

private:
    static inline bool networksInitialized = false;
};

} // namespace Quillmere::Services
