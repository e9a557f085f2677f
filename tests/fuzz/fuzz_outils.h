#pragma once
// What every fuzz target shares: the input as text or as a file, the check of a reader's
// contract (only the exceptions its header announces may leave it, each with a message the user
// can read) and the report of a broken contract, which aborts so that the fuzzer keeps the input.
#include "util/erreurs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <type_traits>
#include <typeinfo>

#include <unistd.h>

namespace fuzz {

[[noreturn]] inline void Faute(const char* lieu, const QString& detail)
{
    std::fprintf(stderr, "fuzz: contract broken in %s: %s\n", lieu, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void Exige(bool condition, const char* lieu, const QString& detail)
{
    if (!condition)
        Faute(lieu, detail);
}

inline QString Texte(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QByteArray Octets(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input split into lines at LF (a CR before it dropped).
inline QStringList Lignes(const std::uint8_t* data, std::size_t size)
{
    QStringList lignes = Texte(data, size).split(u'\n');
    for (QString& l : lignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lignes;
}

// A file of this process holding the input, for the readers that take a file name. The folder
// is removed when the process ends; it lies in memory when the system offers a folder there, so
// that writing and syncing thousands of files a second costs no disk.
inline QString Fichier(const std::uint8_t* data, std::size_t size, const QString& nom)
{
    static const QString dossier = [] {
        const QDir racine =
            QDir(QStringLiteral("/dev/shm")).exists() ? QDir(QStringLiteral("/dev/shm")) : QDir::temp();
        const QString d = racine.filePath(QStringLiteral("tavinexo-fuzz-%1").arg(getpid()));
        QDir().mkpath(d);
        static const QByteArray aEffacer = d.toLocal8Bit();
        std::atexit([] { QDir(QString::fromLocal8Bit(aEffacer)).removeRecursively(); });
        return d;
    }();
    const QString chemin = dossier + u'/' + nom;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        Faute("fuzz::Fichier", QStringLiteral("cannot write ") + chemin);
    return chemin;
}

namespace detail {

template <class... Permises> struct Tolere;

template <> struct Tolere<> {
    template <class F> static bool appelle(const char*, F& f)
    {
        f();
        return true;
    }
};

template <class E, class... Autres> struct Tolere<E, Autres...> {
    template <class F> static bool appelle(const char* lieu, F& f)
    {
        try {
            return Tolere<Autres...>::appelle(lieu, f);
        } catch (const E& e) {
            if constexpr (std::is_base_of_v<EErreur, E>)
                Exige(!e.message().trimmed().isEmpty(), lieu, QStringLiteral("an error without a message"));
            return false;
        }
    }
};

} // namespace detail

// Runs f, letting only the exceptions Permises leave it: true when f ended normally, false when
// it raised one of them. Any other exception breaks the contract.
template <class... Permises, class F> bool Appelle(const char* lieu, F&& f)
{
    try {
        return detail::Tolere<Permises...>::appelle(lieu, f);
    } catch (const EErreur& e) {
        Faute(lieu,
              QStringLiteral("unannounced %1: %2").arg(QString::fromLatin1(typeid(e).name()), e.message()));
    } catch (const std::exception& e) {
        Faute(lieu, QStringLiteral("unannounced %1: %2")
                        .arg(QString::fromLatin1(typeid(e).name()), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Faute(lieu, QStringLiteral("an exception of unknown type"));
    }
}

} // namespace fuzz
