#pragma once
// Certificates made on the fly for the TLS tests: a certificate authority and server certificates it signs.

#include <string>

namespace Quillmere::Networking::Testing {

struct CertificateAndKey {
    std::string CertificatePem;
    std::string KeyPem;
};

// A self-signed certificate authority.
CertificateAndKey MakeAuthority(const std::string& commonName);
// A server certificate for dnsName and 127.0.0.1, signed by authority.
CertificateAndKey MakeServerCertificate(const CertificateAndKey& authority, const std::string& dnsName);

// Writes text into a new file in a temporary directory of this run (removed when the process ends) and
// returns its path.
std::string WriteTemporaryFile(const std::string& stem, const std::string& text);

} // namespace Quillmere::Networking::Testing
