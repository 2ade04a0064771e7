#pragma once
// The windows of a program besides its main window are made the first time they are needed. The program body
// says how each is made, keyed by the global that names it; code that uses a window asks for it with
// Created(fmX), which makes it while the global is still null. Where no maker is known (a window tested on its
// own, with the windows its test made), Created returns the global as it is.

#include <functional>

// Makes the window of global with make when it is first asked for.
template <class T>
void MakeOnDemand(T*& global, std::function<T*()> make);

// Drops every maker; the program body does so before its windows go.
void ForgetWindowMakers();

template <class T>
T* Created(T*& global);

// ---- the keyed table behind the two templates ----

void RegisterWindowMaker(const void* global, std::function<void()> make);
void MakeRegisteredWindow(const void* global);

template <class T>
void MakeOnDemand(T*& global, std::function<T*()> make) {
    RegisterWindowMaker(&global, [&global, make = std::move(make)] { global = make(); });
}

template <class T>
T* Created(T*& global) {
    if (global == nullptr) MakeRegisteredWindow(&global);
    return global;
}
