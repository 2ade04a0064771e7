#pragma once
// How a program holds its windows besides its main window. Each is named by a global pointer (fmX) that only
// this holder sets: the program body says how each window is made (MakeOnDemand), code that uses a window asks
// for it with Created(fmX), which makes it on its first use, and the global goes back to null when its window
// is destroyed. A window's own code never sets a global. Where no maker is known (a window tested on its own,
// with the windows its test made and held), Created returns the global as it is.

#include <QObject>

#include <functional>

// Names window by global until the window is destroyed; returns window.
template <class T>
T* HoldWindow(T*& global, T* window);

// Makes the window of global with make when it is first asked for.
template <class T>
void MakeOnDemand(T*& global, std::function<T*()> make);

// Drops every maker; the program body does so before its windows go.
void ForgetWindowMakers();

template <class T>
T* Created(T*& global);

// ---- the keyed table behind the templates ----

void RegisterWindowMaker(const void* global, std::function<void()> make);
void MakeRegisteredWindow(const void* global);

template <class T>
T* HoldWindow(T*& global, T* window) {
    global = window;
    QObject::connect(window, &QObject::destroyed, [&global, window] {
        if (global == window) global = nullptr;
    });
    return window;
}

template <class T>
void MakeOnDemand(T*& global, std::function<T*()> make) {
    RegisterWindowMaker(&global, [&global, make = std::move(make)] { HoldWindow(global, make()); });
}

template <class T>
T* Created(T*& global) {
    if (global == nullptr) MakeRegisteredWindow(&global);
    return global;
}
