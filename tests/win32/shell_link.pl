# SPDX-License-Identifier: MIT
# Prints the target and the working folder of a Windows shortcut (.lnk), one
# a line:
#   perl shell_link.pl FILE.lnk   ->   target=C:\...\X.exe
#                                      workdir=C:\...
use strict;
use warnings;

local $/;
open my $file, '<:raw', $ARGV[0] or die "cannot read $ARGV[0]\n";
my $data = <$file>;

my $flags = unpack 'V', substr($data, 0x14, 4);
my $pos = 0x4C;    # past the fixed header
$pos += 2 + unpack('v', substr($data, $pos, 2)) if $flags & 0x01;    # the item id list
my $target = '';
if ($flags & 0x02) {    # the link info, with the target's local path
    my ($size, undef, undef, undef, $base) = unpack 'V5', substr($data, $pos, 20);
    ($target) = unpack 'Z*', substr($data, $pos + $base, $size - $base);
    $pos += $size;
}
# Then, each when its flag is set: name, relative path, working folder,
# arguments, icon; a count of characters and the characters, UTF-16 when
# flag 0x80 says so. Some writers count a terminating NUL.
my %strings;
for my $bit (2 .. 6) {
    next unless $flags & (1 << $bit);
    my $count = unpack 'v', substr($data, $pos, 2);
    my $width = $flags & 0x80 ? 2 : 1;
    my $text = substr($data, $pos + 2, $count * $width);
    $text = pack 'U*', unpack 'v*', $text if $width == 2;
    $text =~ s/\0+\z//;
    $strings{$bit} = $text;
    $pos += 2 + $count * $width;
}
binmode STDOUT, ':utf8';
print "target=$target\nworkdir=", $strings{4} // '', "\n";
