// GLib's headers use names Qt defines as keywords, so they come first.
#include <gio/gio.h>

#include "GObjectOwner.h"
#include "NetworkSettings.h"

#include <QUrl>

#include <memory>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetworkSettings {

namespace {

struct Proxy {
    QString host;
    int port = 0;
};

QString environment(const char *lower, const char *upper)
{
    QString value = qEnvironmentVariable(lower);
    return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

// "http://user:secret@proxy.example:3128/" or a bare "proxy.example:3128".
std::optional<Proxy> proxyFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QString withScheme = text.contains(QLatin1String("://")) ? text.trimmed() : QStringLiteral("http://") + text.trimmed();
    const QUrl url(withScheme);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return Proxy{url.host(), url.port(url.scheme() == QLatin1String("https") ? 443 : 80)};
}

// GNOME's manual proxy for "http" or "https", when its schema is installed
// and the mode is manual.
std::optional<Proxy> gnomeProxy(const char *scheme)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE);
    if (!schema)
        return std::nullopt;
    g_settings_schema_unref(schema);
    const GOwned<GSettings> settings(g_settings_new("org.gnome.system.proxy"));
    gchar *mode = g_settings_get_string(settings.get(), "mode");
    const bool manual = mode && QByteArray(mode) == "manual";
    g_free(mode);
    if (!manual)
        return std::nullopt;
    const GOwned<GSettings> child(g_settings_get_child(settings.get(), scheme));
    gchar *host = g_settings_get_string(child.get(), "host");
    Proxy proxy{QString::fromUtf8(host), g_settings_get_int(child.get(), "port")};
    g_free(host);
    if (proxy.host.isEmpty() || proxy.port <= 0)
        return std::nullopt;
    return proxy;
}

void addProxy(QVariantMap &raw, const QString &prefix, const std::optional<Proxy> &proxy)
{
    raw.insert(prefix + QStringLiteral("Enable"), proxy ? 1 : 0);
    if (!proxy)
        return;
    raw.insert(prefix + QStringLiteral("Proxy"), proxy->host);
    raw.insert(prefix + QStringLiteral("Port"), proxy->port);
}

} // namespace

QVariantMap rawProxies()
{
    auto http = proxyFromText(environment("http_proxy", "HTTP_PROXY"));
    auto https = proxyFromText(environment("https_proxy", "HTTPS_PROXY"));
    if (!http)
        http = gnomeProxy("http");
    if (!https)
        https = gnomeProxy("https");
    QVariantMap raw;
    addProxy(raw, QStringLiteral("HTTP"), http);
    addProxy(raw, QStringLiteral("HTTPS"), https);
    QStringList exceptions;
    for (const QString &entry : environment("no_proxy", "NO_PROXY").split(u',', Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            exceptions.append(entry.trimmed());
    if (!exceptions.isEmpty())
        raw.insert(QStringLiteral("ExceptionsList"), exceptions);
    return raw;
}

QVariantMap proxySummary(const QVariantMap &raw)
{
    QVariantMap summary;
    for (const auto &[prefix, defaultPort] : {std::pair{QStringLiteral("HTTP"), 80}, std::pair{QStringLiteral("HTTPS"), 443}}) {
        const bool enabled = raw.value(prefix + QStringLiteral("Enable")).toInt() != 0;
        summary.insert(prefix + QStringLiteral("Enabled"), enabled);
        summary.insert(prefix + QStringLiteral("Host"),
                       enabled ? raw.value(prefix + QStringLiteral("Proxy")).toString() : QString());
        summary.insert(prefix + QStringLiteral("Port"),
                       enabled ? raw.value(prefix + QStringLiteral("Port")).toInt() : defaultPort);
    }
    return summary;
}

bool isReachable(const QString &host)
{
    if (host.trimmed().isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), "9", &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, void (*)(addrinfo *)> addresses(found, freeaddrinfo);
    // Connecting a datagram socket only picks a route; no packet leaves.
    for (const addrinfo *address = found; address; address = address->ai_next) {
        const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (socket < 0)
            continue;
        const bool routed = ::connect(socket, address->ai_addr, address->ai_addrlen) == 0;
        ::close(socket);
        if (routed)
            return true;
    }
    return false;
}

} // namespace NetworkSettings
