namespace platform::testing {}
