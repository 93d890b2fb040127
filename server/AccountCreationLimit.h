#pragma once
// How many new accounts one source address may create: a bucket per address that holds up to a minute's
// allowance and refills evenly over the minute, so a burst of honest first runs behind one address gets in and
// a script creating accounts as fast as it can is held to the allowance. Used on the storage thread only.

#include "server/Clock.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Quillmere::Server {

class AccountCreationLimit {
public:
    // Past this many addresses, the ones whose buckets are full again are forgotten.
    static constexpr std::size_t ForgetAbove = 4096;

    // perMinute 0: no limit.
    explicit AccountCreationLimit(int perMinute);

    // Refused first tells the first refusal since the address last created an account (it is logged once).
    enum class Verdict { Allowed, RefusedFirst, Refused };

    // Allowed, with one account counted, when the address may create an account at that moment.
    Verdict TryCreate(const std::string& address, UnixSeconds now);

private:
    struct Bucket {
        double Tokens = 0;
        UnixSeconds FilledAt = 0;
        bool Refused = false;
    };
    void Refill(Bucket& bucket, UnixSeconds now) const;
    void ForgetFull(UnixSeconds now);

    int perMinute;
    std::unordered_map<std::string, Bucket> buckets;
};

} // namespace Quillmere::Server
