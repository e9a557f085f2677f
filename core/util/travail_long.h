#pragma once
// Long work the user waits on (a document read, then compiled): the windows go on answering.
//
// While a TtravailLong lives on the thread of the windows, the loops of that work call
// PermetEvenements, which lets the pending events run (PompeMessages) once every few hundredths
// of a second and costs a clock read otherwise. The loops call it only where the document holds
// together (its columns as long as its rows say, each quantity bound to its column), so that a
// window painted meanwhile reads it safely. The windows, told when the outermost work begins and
// ends, hold meanwhile whatever would change the document or compute from it: the user's
// commands, their own deferred work, their timers.
#include <chrono>
#include <functional>

class TtravailLong {
public:
    TtravailLong();
    ~TtravailLong();
    TtravailLong(const TtravailLong&) = delete;
    TtravailLong& operator=(const TtravailLong&) = delete;
};

// True while a TtravailLong lives.
bool TravailLongEnCours();

// Lets the pending events run when the last time they ran, or the start of the work, is long
// enough ago; nothing outside long work, nor on another thread than the one that began it.
void PermetEvenements();

// The least time between two runs of the events (40 ms unless set); the one before is given back.
std::chrono::milliseconds FixeIntervalleEvenements(std::chrono::milliseconds intervalle);

// What the windows do when the outermost long work begins and when it ends; none by default.
void FixeCrochetsTravailLong(std::function<void()> debut, std::function<void()> fin);

// The threads a long computation is shared among: up to four, fewer on a smaller machine.
int FilsCalcul();

// Runs faire(debut, fin) over slices that cover [0, n) once: from `partage` indices on, one slice
// per thread of FilsCalcul, the last one on this thread; below, the whole range here. Each index
// is computed as one thread alone would compute it: only the order in time changes. `faire` must
// not throw.
void ParTranches(int n, const std::function<void(int, int)>& faire, int partage = 1 << 16);

// ParTranches by rounds of `parTour` indices, the events of long work running between two rounds
// (PermetEvenements), never while a slice is being computed: a window painted meanwhile finds
// every index of the rounds done.
void ParTours(int n, int parTour, const std::function<void(int, int)>& faire);
