#pragma once

#include <QString>

namespace Common {

// The maker's addresses. Every one lies under one base address, the setting
// "linksBaseAddress" (tests point it at a loopback server).
struct Links {
    static inline const QString baseAddressKey = QStringLiteral("linksBaseAddress");
    static inline const QString defaultBaseAddress = QStringLiteral("https://quenlark.app");

    // The base without a trailing "/".
    static QString base();

    static QString privacyPolicy();
    static QString termsOfService();
    static QString featureRequests();
    static QString reportBug();
    static QString guide();
    static QString appEvents();
    static QString version();   // the version document (JSON)
    static QString changelog(); // release notes
    static QString quenlark();  // release download
    static QString feedback();  // the feedback service, path "/api/feedback"
};

// The sign-in section of the guide page: "<base>/guide.html/#signIn".
QString signInGuideAddress();

} // namespace Common
