/*
 * Checks that the HTTP client refuses a TLS server whose certificate no trusted authority has
 * signed. A helper writes a new key and self-signed certificate to a temporary folder, and a
 * server on a second thread uses them on a loopback port. The client has to fail with a
 * certificate error, and the handler's hit count shows that the request never reached it.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/net/HttpClient.h"

using namespace Platform::Net;

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files for the TLS server.
bool WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) return false;
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago to an hour ahead, so the dates give no reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject being the same makes it self-signed. Signing comes last because the
    // signature covers the fields set above.
    X509_set_issuer_name(cert.get(), name);
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return false;
    // Both files are closed on return, which flushes them before the server loads them.
    std::unique_ptr<FILE, decltype(&fclose)> certFile(fopen(certPath.c_str(), "wb"), &fclose);
    std::unique_ptr<FILE, decltype(&fclose)> keyFile(fopen(keyPath.c_str(), "wb"), &fclose);
    return certFile && keyFile && PEM_write_X509(certFile.get(), cert.get()) &&
           PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
}

TEST(TlsVerification, AnUntrustedCertificateIsRefused) {
    auto dir = std::filesystem::temp_directory_path() / ("pq-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    ASSERT_TRUE(WriteSelfSignedCertificate(cert, key));
    int hits = 0;
    {
        httplib::SSLServer server(cert.c_str(), key.c_str());
        ASSERT_TRUE(server.is_valid());
        server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("secret", "text/plain");
        });
        // Binding before the thread starts makes the port known here.
        int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        // Gives up after 5000 short sleeps, so a server that never starts cannot hang this loop.
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        HttpRequest request;
        request.Url = "https://127.0.0.1:" + std::to_string(port) + "/ok";
        request.TimeoutSeconds = 5;
        HttpResponse r = HttpClient::SendBlocking(request);
        EXPECT_EQ(r.Result, HttpResult::ConnectionError);
        EXPECT_NE(r.Error.find("certificate"), std::string::npos) << r.Error;
        EXPECT_TRUE(r.Body.empty());
        // Stopping ends the listen call, which lets the join return. The hit count is read only
        // after that, so a plain int is enough.
        server.stop();
        thread.join();
    }
    EXPECT_EQ(hits, 0) << "no request went over the unverified connection";
    std::filesystem::remove_all(dir);
}

}  // namespace
