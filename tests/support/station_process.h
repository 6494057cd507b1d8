#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

// Another station, started as a process of its own (tests/support/station_process.cpp) that holds a
// file: the lock of an information file ("lock"), or a file it writes beside a picture's place
// ("write"). Holding once the constructor returns; it holds until LetGo, or until Kill ends it as a
// power cut or a crash ends a station. Events, not sleeps, tell the test when it holds.
class StationProcess {
public:
    StationProcess(const char* mode, const std::string& path) {
        static int started = 0;
        const std::wstring name =
            L"imageloader_station_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++started);
        ready = CreateEventW(nullptr, TRUE, FALSE, (name + L"_ready").c_str());
        go = CreateEventW(nullptr, TRUE, FALSE, (name + L"_go").c_str());
        std::wstring commandLine = L"\"" + Program() + L"\" " + platform::Widen(mode) + L" \"" +
                                   platform::Widen(path) + L"\" " + name + L"_ready " + name + L"_go";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            ADD_FAILURE() << "the other station did not start: " << GetLastError();
            return;
        }
        const HANDLE either[] = {ready, process.hProcess};
        holding = WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0;
        EXPECT_TRUE(holding) << "the other station does not hold " << path;
    }
    ~StationProcess() {
        Kill();
        if (process.hProcess) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        CloseHandle(ready);
        CloseHandle(go);
    }
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    bool Holding() const { return holding; }

    // Lets the file go, and waits until the station has ended.
    void LetGo() {
        SetEvent(go);
        WaitToEnd();
    }

    // Ends the station where it stands, holding what it holds.
    void Kill() {
        if (process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 1);
        WaitToEnd();
    }

private:
    static std::wstring Program() {
        std::wstring path = L"Z:" + platform::Widen(STATION_PROCESS_EXE);
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        return path;
    }

    void WaitToEnd() {
        if (process.hProcess) {
            EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        }
        holding = false;
    }

    HANDLE ready = nullptr;
    HANDLE go = nullptr;
    PROCESS_INFORMATION process{};
    bool holding = false;
};
