/*
 * Builds throwaway X.509 certificates in memory with OpenSSL and hands them out as PEM text,
 * together with their private keys. An authority signs itself; a server certificate is made by
 * parsing the authority's PEM back and signing with its key. Both follow the same order: new key,
 * unsigned certificate, issuer name, extensions, signature, PEM. Failures reported through Check
 * surface as exceptions, and the owning pointers free the OpenSSL objects on the way out. A
 * separate helper writes text to uniquely named files for code that wants a path.
 */
#include "tests/client/transport/TestCertificates.h"

#include "tests/support/TemporaryDirectory.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace Quillmere::Networking::Testing {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

// The value is in OpenSSL's configuration syntax. Issuer and subject go into the context because
// "hash" is computed from the subject's key and "keyid" is copied from the issuer.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // X509_add_ext stores its own copy, so the extension is still ours to free; -1 appends it.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Leaves the issuer name and signature to the caller.
Certificate NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial) {
    Certificate certificate(X509_new());
    Check(certificate != nullptr, "allocation");
    // The field counts from zero, so 2 means version 3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Valid from an hour ago, so a slightly different clock does not reject it, until 7 * 24 *
    // 3600 = 604800 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return certificate;
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

std::string ToPem(X509* certificate) {
    Bio bio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(bio.get(), certificate) == 1, "certificate PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data pointer belongs to the BIO, so the bytes are copied before it is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string ToPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // With no cipher given the key is written unencrypted, so reading it back needs no password.
    Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

Certificate ReadCertificate(const std::string& pem) {
    // The BIO reads the string in place without copying, so pem has to outlive it.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    Check(certificate != nullptr, "certificate read");
    return certificate;
}

Key ReadKey(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    Check(key != nullptr, "key read");
    return key;
}

// Gives 1000, 1001 and so on, so certificates of one issuer never share a serial within a run;
// atomic for concurrent callers.
long NextSerial() {
    static std::atomic<long> serial{1000};
    return serial++;
}

} // namespace

CertificateAndKey MakeAuthority(const std::string& commonName) {
    Key key = NewKey();
    Certificate certificate = NewCertificate(key.get(), commonName, NextSerial());
    // Subject and issuer are the same name, which together with signing by its own key makes this
    // a self-signed root.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    AddExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), certificate.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // MakeServerCertificate depends on this identifier: its "keyid:always" fails if the issuer has
    // none.
    AddExtension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");
    return {ToPem(certificate.get()), ToPem(key.get())};
}

CertificateAndKey MakeServerCertificate(const CertificateAndKey& authority, const std::string& dnsName) {
    const Certificate issuer = ReadCertificate(authority.CertificatePem);
    const Key issuerKey = ReadKey(authority.KeyPem);
    Key key = NewKey();
    Certificate certificate = NewCertificate(key.get(), dnsName, NextSerial());
    // Must equal the authority's subject, as verification finds the issuer by this name.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuer.get()));
    const std::string names = "DNS:" + dnsName + ",IP:127.0.0.1";
    AddExtension(certificate.get(), issuer.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate.get(), issuer.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(certificate.get(), issuer.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), issuer.get(), NID_subject_alt_name, names.c_str());
    AddExtension(certificate.get(), issuer.get(), NID_authority_key_identifier, "keyid:always");
    // Signed last, because the signature covers every field and extension set above, and with the
    // issuer's key, not the new one.
    Check(X509_sign(certificate.get(), issuerKey.get(), EVP_sha256()) > 0, "signing");
    return {ToPem(certificate.get()), ToPem(key.get())};
}

std::string WriteTemporaryFile(const std::string& stem, const std::string& text) {
    // One directory for the whole run, removed when the process ends.
    static TestSupport::TemporaryDirectory directory("quillmere-certificates");
    static std::atomic<int> counter{0};
    // The counter keeps files with equal stems apart: "ca" gives "ca-0.pem", and a second call
    // "ca-1.pem".
    const auto path = directory.Path() / (stem + "-" + std::to_string(counter++) + ".pem");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    Check(static_cast<bool>(out), "temporary file");
    return path.string();
}

} // namespace Quillmere::Networking::Testing
