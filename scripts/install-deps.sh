#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, by Debian package name, whatever the build and the tests need and
# the machine lacks. Quick when everything is present: apt runs only then.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  # The tests listen to the widgets as a screen reader does.
  qt6-base-private-dev
  libgtest-dev libgmock-dev
  # The check of the code's layout.
  clang-format
  xvfb xauth dbus
  # The main window under a real window manager: the tests ask the X server
  # where it is through libxcb, found by CMake's X11 find, which wants
  # libX11's headers as well.
  openbox libx11-dev libxcb1-dev
  # The checkers of the desktop entry and the AppStream description.
  desktop-file-utils appstream
  # The fonts of common desktops, under which the windows' layouts are tried.
  fonts-dejavu-core fonts-cantarell fonts-noto-core
  # The item list's file type pictures: the types by name, and a theme with
  # pictures for them where the desktop names none.
  shared-mime-info adwaita-icon-theme
  # The run's tests on the file systems of USB sticks and memory cards: small
  # FAT, exFAT and NTFS images, made and mounted through FUSE.
  fuse3 dosfstools fusefat exfatprogs exfat-fuse ntfs-3g
  # And on a server's files through sshfs, served by an SSH server that the
  # tests start themselves on the loopback address.
  openssh-server sshfs
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
