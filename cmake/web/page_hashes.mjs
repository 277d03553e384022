// SPDX-License-Identifier: MIT
// Copies the page, putting the hash of each of its inline scripts where its
// Content-Security-Policy says @INLINE_SCRIPT_HASHES@, so that the policy
// allows those scripts as they are and no other.
//   node page_hashes.mjs IN.html OUT.html
import crypto from 'node:crypto';
import fs from 'node:fs';

const [input, output] = process.argv.slice(2);
const page = fs.readFileSync(input, 'utf8');
const hashes = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) =>
  `'sha256-${crypto.createHash('sha256').update(match[1], 'utf8').digest('base64')}'`);
if (!page.includes('@INLINE_SCRIPT_HASHES@')) {
  console.error(`${input}: no @INLINE_SCRIPT_HASHES@ in its policy`);
  process.exit(1);
}
fs.writeFileSync(output, page.replace('@INLINE_SCRIPT_HASHES@', hashes.join(' ')));
