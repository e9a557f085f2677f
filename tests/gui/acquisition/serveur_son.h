#pragma once
// A private sound server for the tests that need real devices: a PulseAudio daemon with one null
// output and one null input, in a folder of its own, ended by its process id when the test
// program ends. Qt Multimedia connects to the sound server once per process: a process that has
// looked for devices without a server cannot see one started later, and the reverse.
#include <QString>

namespace serveurSon {

// Starts the server for this process (once); false, with the reason, when it cannot start.
bool Demarre(QString& raison);
// Makes this process look for devices where no server answers; false when it already uses one.
bool SansServeur();
// Whether a suite plays or records on the server's devices. A run holding one starts the server
// before its first test: any earlier test that touches Qt Multimedia would otherwise tie the
// process to no server, and the devices would never show.
bool SuiteAuxPeripheriques(const char* suite);

} // namespace serveurSon
