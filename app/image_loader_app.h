#pragma once

#include "framework/application.h"

class ImageLoaderApp : public framework::Application {
protected:
    bool InitInstance() override;
};
