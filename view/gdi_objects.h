#pragma once

#include <windows.h>

// Small owners of GDI state, so that every early return puts back and frees what was taken.

// A selected GDI object put back when the scope ends.
class SelectedObject {
public:
    SelectedObject(HDC into, HGDIOBJ object) : dc(into), previous(SelectObject(into, object)) {}
    ~SelectedObject() { SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ created) : object(created) {}
    ~OwnedObject() {
        if (object)
            DeleteObject(object);
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ Get() const { return object; }

private:
    HGDIOBJ object;
};

// A device context of a window's client area for drawing outside painting, released when the scope
// ends.
class ClientDc {
public:
    explicit ClientDc(HWND drawnWindow) : window(drawnWindow), dc(GetDC(drawnWindow)) {}
    ~ClientDc() {
        if (dc)
            ReleaseDC(window, dc);
    }
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;
    HDC Get() const { return dc; }

private:
    HWND window;
    HDC dc;
};
