#include "server/AccountCreationLimit.h"

#include <algorithm>

namespace Quillmere::Server {

AccountCreationLimit::AccountCreationLimit(int allowancePerMinute) : perMinute(std::max(0, allowancePerMinute)) {}

void AccountCreationLimit::Refill(Bucket& bucket, UnixSeconds now) const {
    const UnixSeconds elapsed = std::max<UnixSeconds>(0, now - bucket.FilledAt);
    bucket.Tokens = std::min<double>(perMinute, bucket.Tokens + static_cast<double>(elapsed) * perMinute / 60.0);
    bucket.FilledAt = now;
}

void AccountCreationLimit::ForgetFull(UnixSeconds now) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        Refill(it->second, now);
        it = it->second.Tokens >= perMinute ? buckets.erase(it) : std::next(it);
    }
}

AccountCreationLimit::Verdict AccountCreationLimit::TryCreate(const std::string& address, UnixSeconds now) {
    if (perMinute == 0)
        return Verdict::Allowed;
    if (buckets.size() >= ForgetAbove && !buckets.contains(address))
        ForgetFull(now);
    auto [found, added] = buckets.try_emplace(address, Bucket{static_cast<double>(perMinute), now, false});
    Bucket& bucket = found->second;
    Refill(bucket, now);
    if (bucket.Tokens < 1.0) {
        const bool first = !bucket.Refused;
        bucket.Refused = true;
        return first ? Verdict::RefusedFirst : Verdict::Refused;
    }
    bucket.Tokens -= 1.0;
    bucket.Refused = false;
    return Verdict::Allowed;
}

} // namespace Quillmere::Server
