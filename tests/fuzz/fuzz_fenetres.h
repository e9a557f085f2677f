#pragma once
// What the targets of the windows' block readers share: an application of widgets without a
// screen, made once, and the input opened as the document file with its first line current, as the
// document reader hands a block to its window.
#include "fuzz_blocs.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"

#include <QApplication>

namespace fuzz {

inline void InitialiseFenetres(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the windows made once live until the process ends, and an application
    // destroyed under them would take their resources first.
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
    InitialiseDocument();
}

// The input in a file of this process, opened for reading in a new small document.
inline void OuvreBloc(const std::uint8_t* data, std::size_t size, const QString& nom)
{
    DocumentNeuf();
    OuvreBlocOctets(Octets(data, size), nom);
}

} // namespace fuzz
